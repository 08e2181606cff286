/*
 * Writes every prompt message as one line on the stream and answers on its own: OK, Cancel where
 * offered, otherwise No, counting each message.
 */
#include "stream_prompts.h"

#include <ostream>

namespace rova::cli {

std::string oneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the pair changes: "a\r\nb" becomes "a b"; a lone CR or LF is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line.push_back(' ');
            ++i;
        } else {
            line.push_back(text[i]);
        }
    }
    return line;
}

Answer StreamPrompts::message(const Message& message) {
    ++count_;
    out_ << oneLine(message.text) << '\n';
    switch (message.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Ok;
}

} // namespace rova::cli
