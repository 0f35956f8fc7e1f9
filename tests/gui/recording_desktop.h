// Desktop services that record what the actions asked for instead of
// starting a browser or showing a box.
#pragma once

#include "desktop/desktop_services.h"

#include <functional>
#include <vector>

struct RecordingDesktop : desktop::DesktopServices {
    std::vector<textconv::Text> opened;
    std::vector<textconv::Text> notices;
    std::function<void()> duringNotice; // runs while the "box" is open

    void OpenWebAddress(const textconv::Text& address) override { opened.push_back(address); }
    int ShowTimedNotice(const textconv::Text& message, const desktop::NoticeOptions&) override {
        notices.push_back(message);
        if (duringNotice) duringNotice();
        return 0;
    }
};
