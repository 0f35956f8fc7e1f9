/*
 * Builds the shared values from the configured settings, once and on demand.
 */
#include "core/program_values.h"

#include "core/settings.h"

#include <utility>

namespace core {

snippets::ServiceProfile builtInServiceProfile() {
    // Looked up while compiling, so a configured name missing from its table stops the build.
    constexpr auto service = snippets::valueNamed(snippets::kStatusServiceNames, settings::kStatusService);
    constexpr auto site = snippets::valueNamed(snippets::kStatusSiteNames, settings::kStatusSite);
    static_assert(service && site, "the configured status service or site names nothing");
    return {*service, *site};
}

ProgramValues::ProgramValues(std::string statusHost, snippets::ServiceProfile profile)
    : converter(new textconv::TextConverter()), generator(std::move(statusHost), profile) {}

ProgramValues& programValues() {
    // Built by the first call, even when threads race; later calls return the same object.
    static ProgramValues values(settings::kStatusHost);
    return values;
}

} // namespace core
