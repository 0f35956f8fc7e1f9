// Desktop services that record what the actions asked for instead of
// starting a browser or showing a box. The clipboard is the toolkit's own,
// which the tests read back.
#pragma once

#include "qt/qt_desktop_services.h"
#include "ui/desktop_services.h"

#include <functional>
#include <string>
#include <vector>

struct RecordingDesktop : ui::DesktopServices {
    std::vector<std::string> opened;
    std::vector<std::string> notices;
    std::vector<std::string> failures;
    std::function<void()> duringNotice; // runs while the "box" is open

    void OpenWebAddress(std::string_view address) override { opened.emplace_back(address); }
    int ShowTimedNotice(std::string_view message, const ui::NoticeOptions&) override {
        notices.emplace_back(message);
        if (duringNotice) duringNotice();
        return 0;
    }
    void PutOnClipboard(std::string_view text) override { qtui::QtDesktopServices().PutOnClipboard(text); }
    void ShowStartFailure(std::string_view title, std::string_view message) override {
        failures.push_back(std::string(title) + "|" + std::string(message));
    }
};
