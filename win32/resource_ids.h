// The identifiers of the window program's resources, shared by the resource
// script and the code.
#pragma once

#define ZEMBROLT_ICON 1
