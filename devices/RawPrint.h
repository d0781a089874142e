// Plot files sent to a printer queue as they are: one raw job through the print
// system (CUPS), whose queue passes the bytes to the plotter untouched. Printer names
// and paths go to the print system's library as data, never through a shell.
#pragma once

class CDevManager;

// Sends the whole file to the printer as one raw job named `documentName` (the file's
// name when null or empty). False, after a message box saying why, when no printer is
// named, the name cannot be a queue's, the file is missing, cannot be read or is
// empty (no job is started), the printer is unknown, or the print system refuses or
// fails the job (a job it failed part way is cancelled).
bool SendFileToPrinter(const char* printerName, const char* filePath, const char* documentName);

// Whether the name can be a print queue's: 1 to 127 bytes, none of them a control
// character, blank, '/', '\\', '#', '\'' or '"'.
bool IsPrinterQueueName(const char* name);

// Whether the print system has a queue named after every user plotter, as the plotter
// set-up checks after each change of the plotter list; false without user plotter
// names. Queues are added by whoever administers the print system (a raw queue per
// plotter, its device the plotter's port), never by this program.
bool ArePlotterQueuesInstalled(const CDevManager& devices);
