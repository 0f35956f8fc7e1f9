/*
 * Builds the program-wide values once, on the first programValues call, and turns the configured
 * service and site names into the generator's starting profile while compiling, so a name that
 * matches nothing stops the build.
 */
#include "app/program_values.h"

#include "settings.h"

namespace app {

snippets::ServiceProfile builtInServiceProfile() {
    constexpr auto service = snippets::valueNamed(snippets::kStatusServiceNames, settings::kStatusService);
    constexpr auto site = snippets::valueNamed(snippets::kStatusSiteNames, settings::kStatusSite);
    static_assert(service && site, "the configured status service or site names nothing");
    return {*service, *site};
}

// The generator's initializer dereferences converter, so converter must stay declared ahead of it
// in the class.
ProgramValues::ProgramValues()
    : converter(new textconv::TextConverter()),
      lastGeneratedCode(),
      generator(*converter, lastGeneratedCode, settings::kStatusHost, builtInServiceProfile()) {}

ProgramValues& programValues() {
    static ProgramValues values;
    return values;
}

} // namespace app
