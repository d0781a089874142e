// The system settings sheet (command 21092) in the marker's form: fonts, unit,
// precision, background and the tool-bar button size, which applies at once; after OK
// the user is told to start the program again for the rest.
#pragma once

namespace pexa {

class CMainFrame;

void SystemSettingsBody(CMainFrame& frame);
// The customise sheet (command 21091): the right-button menu of the marker view,
// composed from the main menu and kept in "$$14508.par" on OK.
void CustomizeBody(CMainFrame& frame);

}  // namespace pexa
