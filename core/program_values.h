// The program-wide values shared by the window and the command line: the one
// converter instance and the snippet generator. Both exist from the first
// call of programValues() until the program ends; start-up calls it before
// anything else can.
#pragma once

#include "snippets/snippet_generator.h"
#include "textconv/text_converter.h"

#include <string>

namespace core {

// The service profile chosen when the program was configured: what snippets
// name unless the command line or the settings file picks another.
snippets::ServiceProfile builtInServiceProfile();

struct ProgramValues {
    textconv::ConverterPtr converter;
    snippets::SnippetGenerator generator;

    // The generator names `statusHost`; tests give a host of their own.
    explicit ProgramValues(std::string statusHost, snippets::ServiceProfile profile = builtInServiceProfile());
};

// The program's own values, on the configured status host.
ProgramValues& programValues();

} // namespace core
