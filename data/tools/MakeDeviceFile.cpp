// Builds the default program folder's Device.drv: one HPGL plotter, "Plotter", with
// the record's own defaults, offered for choice and current for the studio and the
// marker program alike; no digitizer. It writes its plots as files into its spool
// folder (HPGL/Plotter), so that a machine without a plotter queue still plots.
//   vk_make_device_file <output path>
#include <cstdio>

#include "devices/DevManager.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vk_make_device_file <Device.drv>\n");
    return 2;
  }
  CDevManager manager;
  auto* plotter = new CPlotter;
  plotter->m_name = "Plotter";
  // The set-up pages store the language as "HPGL"; the record's default name of it
  // is longer than its field.
  plotter->m_protocol = "HPGL";
  plotter->m_toFile = 1;
  manager.AddPlotter(plotter);
  manager.m_userPlotters.push_back(plotter->m_name);
  for (int16_t kind : {0, 1}) {
    manager.SelectPlotterKind(kind);
    manager.SetCurrentPlotter(plotter->m_name);
  }
  manager.SetCurrentDigitizer("");
  return manager.SaveDeviceFileAs(argv[1]) ? 0 : 1;
}
