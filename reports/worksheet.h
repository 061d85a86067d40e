// The worksheet file: every RotoTeam's page.
#pragma once

void worksheet(const char* file_name);
