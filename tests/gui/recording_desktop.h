// Desktop services that record what the actions asked for instead of
// starting a browser or showing a box. The clipboard is the toolkit's own,
// which the tests read back.
#pragma once

#include "qt/qt_desktop_services.h"
#include "ui/desktop_services.h"

#include <functional>
#include <vector>

struct RecordingDesktop : ui::DesktopServices {
    std::vector<textconv::Text> opened;
    std::vector<textconv::Text> notices;
    std::function<void()> duringNotice; // runs while the "box" is open

    void OpenWebAddress(const textconv::Text& address) override { opened.push_back(address); }
    int ShowTimedNotice(const textconv::Text& message, const ui::NoticeOptions&) override {
        notices.push_back(message);
        if (duringNotice) duringNotice();
        return 0;
    }
    void PutOnClipboard(const textconv::Text& text) override { qtui::QtDesktopServices().PutOnClipboard(text); }
};
