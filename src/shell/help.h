// The help book "ayuda.zip" of the working folder, shown through the HTML
// help controller gAyuda. Every window's F1 shows a fixed section number.
#pragma once

class wxHtmlHelpController;

extern wxHtmlHelpController* gAyuda;

// Creates gAyuda and adds the book "ayuda.zip" of the working folder.
void InitHelp();
// Releases gAyuda.
void CloseHelp();
// The book's contents (the "Ayuda" menu item and F1 in the main window).
void ShowHelpContents();
// The page of a section (the F1 key of a window).
void ShowHelpSection(int section);
