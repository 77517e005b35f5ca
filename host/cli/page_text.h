// The page a project keeps, as 'lumora show' and 'lumora page' print it.
#pragma once

#include "host/project/project_file.h"

// Four lines: title, description, breakpoints (widest first) and publish rules
// ("extension|folder"), each name padded to one column.
void PrintPage(const ProjectPage& page);
