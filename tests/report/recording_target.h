// A report target that writes down every operation it is given, one line each, so that a test sees
// the exact sequence and strings a builder emits. Table rows are written as their cells joined by "|",
// each followed by "|".
#pragma once

#include "report/report_target.h"

#include <string>
#include <vector>

namespace rova::report::test {

class RecordingTarget : public ReportTarget {
public:
    explicit RecordingTarget(PageGeometry page = {}) : page_(page) {}

    std::vector<std::string> ops;

    void startDocument() override { ops.emplace_back("start"); }
    void endDocument() override { ops.emplace_back("end"); }
    void setFooter(std::string_view footer) override { ops.push_back("footer " + std::string(footer)); }
    void setBold(bool bold) override { ops.emplace_back(bold ? "bold on" : "bold off"); }
    void setAlignment(Alignment a) override { ops.push_back("align " + std::to_string(static_cast<int>(a))); }
    void setTableBorder(TableBorder b) override {
        ops.push_back("border " + std::to_string(static_cast<int>(b)));
    }
    void paragraph(std::string_view text) override { ops.push_back("para " + std::string(text)); }
    void newPage() override { ops.emplace_back("new page"); }
    void picture(const Picture& p) override {
        ops.push_back("picture " + std::to_string(p.width) + "x" + std::to_string(p.height));
    }
    PageGeometry page() const override { return page_; }
    void tableHeader(std::string_view format, std::string_view header) override {
        ops.push_back("table " + std::string(format) + " " + std::string(header));
    }
    void tableRow(std::string_view format, std::string_view header,
                  std::span<const std::string> cells) override {
        std::string body;
        for (const std::string& cell : cells)
            body += cell + "|";
        ops.push_back("row " + std::string(format) + " " + std::string(header) + " " + body);
    }

private:
    PageGeometry page_;
};

} // namespace rova::report::test
