#pragma once
// Writes the plan as a C++ source file of constant data.
#include <ostream>

#include "context/assets/tools/embed_plan.h"

namespace talvane::embed {

void write_table(std::ostream& out, const EmbedPlan& plan);

}  // namespace talvane::embed
