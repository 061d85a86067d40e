// The worksheet file: every RotoTeam's page.
#pragma once

/// Writes the worksheet; false only when the file was opened but could not be written completely.
bool worksheet(const char* file_name);
