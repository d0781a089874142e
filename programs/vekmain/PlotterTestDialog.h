// The plotter set-up's test plot runs the plot layout's print dialog; the studio hands
// it over at start-up.
#pragma once

void RegisterPlotterTestDialog();
