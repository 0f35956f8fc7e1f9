// Which status service the snippets name.
//
// `classic` is the service's old form: plain HTTP on the configurable status
// host, "/msg.ww" and "/online.ww". `alicdn` is the form shop templates use
// today: HTTPS on the service's CDN host, "/msg.aw" and "/online.aw", with a
// site key that tells Taobao accounts from 1688 (Alibaba China) accounts and
// an explicit charset. Pages served over HTTPS need the second: browsers block
// or flag plain-HTTP badge pictures there.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace snippets {

enum class StatusService { Classic, Alicdn };

// The site key of the CDN service; the classic service has none.
enum class StatusSite { Taobao, Alibaba };

struct ServiceProfile {
    StatusService service = StatusService::Classic;
    StatusSite site = StatusSite::Taobao;

    friend bool operator==(const ServiceProfile&, const ServiceProfile&) = default;
};

// The names users write (command line, settings file, build configuration).
template <class Value>
struct Named {
    std::string_view name;
    Value value;
};

inline constexpr std::array<Named<StatusService>, 2> kStatusServiceNames{{
    {"classic", StatusService::Classic},
    {"alicdn", StatusService::Alicdn},
}};

// The site names are the values of the "site" key themselves.
inline constexpr std::array<Named<StatusSite>, 2> kStatusSiteNames{{
    {"cntaobao", StatusSite::Taobao},
    {"cnalichn", StatusSite::Alibaba},
}};

// The value a name stands for, compared byte for byte; nothing for other names.
template <class Value, std::size_t N>
constexpr std::optional<Value> valueNamed(const std::array<Named<Value>, N>& names, std::string_view name) {
    for (const auto& entry : names)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

template <class Value, std::size_t N>
constexpr std::string_view nameOf(const std::array<Named<Value>, N>& names, Value value) {
    for (const auto& entry : names)
        if (entry.value == value) return entry.name;
    return {};
}

// "classic or alicdn": the choices, for messages.
template <class Value, std::size_t N>
std::string choices(const std::array<Named<Value>, N>& names) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += names[i].name;
    }
    return out;
}

constexpr std::string_view nameOf(StatusService service) { return nameOf(kStatusServiceNames, service); }
constexpr std::string_view nameOf(StatusSite site) { return nameOf(kStatusSiteNames, site); }

} // namespace snippets
