#include "app/program_values.h"

#include "settings.h"

namespace app {

ProgramValues::ProgramValues()
    : converter(new textconv::TextConverter()),
      lastGeneratedCode(),
      generator(*converter, lastGeneratedCode, settings::kStatusHost) {}

ProgramValues& programValues() {
    static ProgramValues values;
    return values;
}

} // namespace app
