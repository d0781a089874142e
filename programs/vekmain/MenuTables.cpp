/*
 * Holds one constant table of rows for each module menu, plus the id lists and the flag that say
 * what the pattern design menu goes without. Within a table a popup row opens a group, and the
 * command rows after it stand under that popup until the next popup row. The tables are private to
 * this source: callers get one from GetMenuTable and pass it to MenuTableSize, which walks to the
 * end row because no length is stored. Apart from g_trimDesignMenu everything here is constant, so
 * the two functions keep no state and can be called at any time.
 */
#include "programs/vekmain/MenuTables.h"

// Starts at 0, so the trim list is out of use until 1 is stored here. Storing a value runs no code
// and changes neither kPatternDesignTable nor the lists, so a menu that is already built keeps its
// items until it is built again.
int16_t g_trimDesignMenu = 0;

namespace {

// The main screen (no module window) (menu 128).
const SMenuEntry kMainScreenTable[] = {
    {0, kMenuPopup, 1001},
    {kMenuCommand, 32844, 8004}, {kMenuCommand, 16090, 8003}, {kMenuCommand, 16086, 1012},
    {kMenuCommand, 16087, 1013}, {kMenuCommand, 16088, 1014}, {kMenuCommand, 16089, 1019},
    {kMenuCommand, 16091, 1020}, {kMenuCommand, 16092, 1043}, {kMenuCommand, 57665, 1015},
    {1, kMenuPopup, 8021},
    {kMenuCommand, 16094, 8022}, {kMenuCommand, 16095, 8023}, {kMenuCommand, 16096, 8024},
    {kMenuCommand, 16062, 8025}, {kMenuCommand, 16103, 8026}, {kMenuCommand, 16099, 33100},
    {2, kMenuPopup, 1231},
    {kMenuCommand, 12951, 1234}, {kMenuCommand, 57664, 1232}, {kMenuCommand, 12952, 1235},
    {kMenuCommand, 12953, 1236},
    kMenuTableEnd,
};

// Files and projects (menu 1104).
const SMenuEntry kFilesTable[] = {
    {0, kMenuPopup, 8101},
    {kMenuCommand, 14081, 8102}, {kMenuCommand, 16052, 8103}, {kMenuCommand, 16062, 32520},
    {kMenuCommand, 16063, 32820},
    {kMenuCommand, 16098, 8002},
    {kMenuCommand, 16086, 1012}, {kMenuCommand, 16087, 1013}, {kMenuCommand, 16088, 1014},
    {kMenuCommand, 16089, 1019}, {kMenuCommand, 16091, 1020}, {kMenuCommand, 16092, 1043},
    {kMenuCommand, 57665, 1015},
    {1, kMenuPopup, 1211},
    {kMenuCommand, 57650, 1212}, {kMenuCommand, 57651, 1213}, {kMenuCommand, 57652, 1214},
    {2, kMenuPopup, 1231},
    {kMenuCommand, 12951, 1234}, {kMenuCommand, 57664, 1232}, {kMenuCommand, 12952, 1235},
    {kMenuCommand, 12953, 1236},
    kMenuTableEnd,
};

// Pattern design (menu 31136).
const SMenuEntry kPatternDesignTable[] = {
    {0, kMenuPopup, 1001},
    {kMenuCommand, 16051, 1002}, {kMenuCommand, 57601, 1003}, {kMenuCommand, 57603, 1004},
    {kMenuCommand, 57604, 1005}, {kMenuCommand, 16053, 1006}, {kMenuCommand, 10421, 1007},
    {kMenuCommand, 10504, 1008}, {kMenuCommand, 13080, 8025}, {kMenuCommand, 12981, 1243},
    {kMenuCommand, 12701, 1009}, {kMenuCommand, 12703, 1010}, {kMenuCommand, 16098, 8002},
    {kMenuCommand, 16090, 1011}, {kMenuCommand, 16087, 1013}, {kMenuCommand, 16088, 1014},
    {kMenuCommand, 16089, 1019}, {kMenuCommand, 16091, 1020}, {kMenuCommand, 16092, 1043},
    {kMenuCommand, 57616, 1018}, {kMenuCommand, 57665, 1015},
    {1, kMenuPopup, 1021},
    {kMenuCommand, 10224, 1047}, {kMenuCommand, 10201, 1022}, {kMenuCommand, 10203, 1024},
    {kMenuCommand, 10204, 1025}, {kMenuCommand, 10205, 1049}, {kMenuCommand, 10206, 1027},
    {kMenuCommand, 10207, 1028}, {kMenuCommand, 10208, 1029}, {kMenuCommand, 10209, 1030},
    {kMenuCommand, 10226, 1048}, {kMenuCommand, 10229, 1241}, {kMenuCommand, 10210, 1031},
    {kMenuCommand, 10211, 1032}, {kMenuCommand, 10212, 1033}, {kMenuCommand, 10213, 1034},
    {kMenuCommand, 10214, 1035}, {kMenuCommand, 10215, 1036}, {kMenuCommand, 10216, 1037},
    {kMenuCommand, 10223, 1046}, {kMenuCommand, 10227, 1050}, {kMenuCommand, 10217, 1038},
    {kMenuCommand, 10218, 1039}, {kMenuCommand, 10220, 1044}, {kMenuCommand, 16073, 1041},
    {kMenuCommand, 10221, 1045}, {kMenuCommand, 10228, 1042},
    {2, kMenuPopup, 1051},
    {kMenuCommand, 10401, 1052}, {kMenuCommand, 10402, 1053}, {kMenuCommand, 10403, 1086},
    {kMenuCommand, 10418, 1055}, {kMenuCommand, 10405, 1056}, {kMenuCommand, 10417, 1057},
    {kMenuCommand, 10406, 1087}, {kMenuCommand, 10407, 1059}, {kMenuCommand, 10408, 1088},
    {kMenuCommand, 10409, 1061}, {kMenuCommand, 10410, 1062}, {kMenuCommand, 10411, 1063},
    {kMenuCommand, 10412, 1089}, {kMenuCommand, 10413, 1065}, {kMenuCommand, 10836, 1069},
    {kMenuCommand, 10419, 1068}, {kMenuCommand, 10414, 1066}, {kMenuCommand, 10416, 1067},
    {3, kMenuPopup, 1071},
    {kMenuCommand, 10801, 1072}, {kMenuCommand, 10802, 1073}, {kMenuCommand, 10803, 1074},
    {kMenuCommand, 10804, 1075}, {kMenuCommand, 11232, 1076}, {kMenuCommand, 11233, 1077},
    {kMenuCommand, 11237, 1084}, {kMenuCommand, 10807, 1078}, {kMenuCommand, 10809, 1085},
    {kMenuCommand, 10808, 1079}, {kMenuCommand, 10806, 1080}, {kMenuCommand, 16077, 1081},
    {kMenuCommand, 10824, 1082}, {kMenuCommand, 10833, 1083}, {kMenuCommand, 10841, 1242},
    {4, kMenuPopup, 1091},
    {kMenuCommand, 10813, 1092}, {kMenuCommand, 10814, 1093}, {kMenuCommand, 10817, 1095},
    {kMenuCommand, 10818, 1096}, {kMenuCommand, 10851, 1097}, {kMenuCommand, 10819, 1099},
    {kMenuCommand, 10821, 1100}, {kMenuCommand, 10822, 1101}, {kMenuCommand, 10837, 1125},
    {kMenuCommand, 10834, 1090}, {kMenuCommand, 10601, 1102}, {kMenuCommand, 10602, 1103},
    {kMenuCommand, 10603, 1104}, {kMenuCommand, 10606, 1105}, {kMenuCommand, 10604, 1106},
    {kMenuCommand, 10605, 1107}, {kMenuCommand, 10823, 1108}, {kMenuCommand, 10828, 1109},
    {kMenuCommand, 10829, 1110},
    {5, kMenuPopup, 1111},
    {kMenuCommand, 11001, 1112}, {kMenuCommand, 11004, 1113}, {kMenuCommand, 11005, 1114},
    {kMenuCommand, 11006, 1115}, {kMenuCommand, 11009, 1116}, {kMenuCommand, 11010, 1117},
    {kMenuCommand, 16082, 1118}, {kMenuCommand, 11101, 1119}, {kMenuCommand, 11109, 1120},
    {kMenuCommand, 16079, 1121}, {kMenuCommand, 16083, 1122}, {kMenuCommand, 11103, 1123},
    {kMenuCommand, 11108, 1124},
    {6, kMenuPopup, 1131},
    {kMenuCommand, 11601, 1132}, {kMenuCommand, 11611, 1151}, {kMenuCommand, 11603, 1133},
    {kMenuCommand, 11804, 1134}, {kMenuCommand, 11805, 1135}, {kMenuCommand, 11604, 1136},
    {kMenuCommand, 11608, 1137}, {kMenuCommand, 11610, 1138}, {kMenuCommand, 11250, 1139},
    {kMenuCommand, 11248, 1152}, {kMenuCommand, 11249, 1153}, {kMenuCommand, 11214, 1140},
    {kMenuCommand, 11210, 1141}, {kMenuCommand, 11211, 1142}, {kMenuCommand, 11212, 1143},
    {kMenuCommand, 11213, 1144}, {kMenuCommand, 11235, 1145}, {kMenuCommand, 11236, 1146},
    {kMenuCommand, 11201, 1147}, {kMenuCommand, 11227, 1148}, {kMenuCommand, 11251, 1154},
    {kMenuCommand, 11204, 1149}, {kMenuCommand, 11205, 1150}, {kMenuCommand, 11281, 1155},
    {kMenuCommand, 11282, 1156},
    {7, kMenuPopup, 1161},
    {kMenuCommand, 11234, 1162}, {kMenuCommand, 11246, 1163}, {kMenuCommand, 11247, 1178},
    {kMenuCommand, 12207, 1164}, {kMenuCommand, 11242, 1165}, {kMenuCommand, 11815, 1177},
    {kMenuCommand, 11801, 1166}, {kMenuCommand, 11817, 1167}, {kMenuCommand, 11802, 1168},
    {kMenuCommand, 11818, 1179}, {kMenuCommand, 11803, 1169}, {kMenuCommand, 11813, 1170},
    {kMenuCommand, 11244, 1171}, {kMenuCommand, 11245, 1172}, {kMenuCommand, 14301, 1173},
    {kMenuCommand, 14304, 1174}, {kMenuCommand, 16085, 1175}, {kMenuCommand, 11816, 1176},
    {8, kMenuPopup, 1181},
    {kMenuCommand, 12408, 1182}, {kMenuCommand, 12409, 1183}, {kMenuCommand, 12412, 1184},
    {kMenuCommand, 12407, 1185}, {kMenuCommand, 12415, 1190}, {kMenuCommand, 12406, 1186},
    {kMenuCommand, 12401, 1187}, {kMenuCommand, 12413, 1188}, {kMenuCommand, 12414, 1189},
    {kMenuCommand, 12416, 1191},
    {9, kMenuPopup, 1201},
    {kMenuCommand, 12216, 1202}, {kMenuCommand, 12217, 1203}, {kMenuCommand, 12215, 1204},
    {kMenuCommand, 12203, 1205}, {kMenuCommand, 12201, 1206}, {kMenuCommand, 12801, 1209},
    {kMenuCommand, 12802, 1210}, {kMenuCommand, 12805, 1227}, {kMenuCommand, 12803, 1225},
    {kMenuCommand, 12806, 1225}, {kMenuCommand, 12804, 1226}, {kMenuCommand, 18014, 1237},
    {kMenuCommand, 18015, 1238}, {kMenuCommand, 18016, 1239}, {kMenuCommand, 12604, 1207},
    {kMenuCommand, 16093, 1208},
    {10, kMenuPopup, 1211},
    {kMenuCommand, 57650, 1212}, {kMenuCommand, 57651, 1213}, {kMenuCommand, 57652, 1214},
    {kMenuCommand, 59393, 1215}, {kMenuCommand, 10003, 1216}, {kMenuCommand, 16101, 1224},
    {kMenuCommand, 16084, 1217}, {kMenuCommand, 12101, 1218}, {kMenuCommand, 12102, 1219},
    {kMenuCommand, 12111, 1220}, {kMenuCommand, 12112, 1221}, {kMenuCommand, 12113, 1222},
    {kMenuCommand, 12114, 1228},
    {11, kMenuPopup, 1231},
    {kMenuCommand, 12951, 1234}, {kMenuCommand, 57664, 1232}, {kMenuCommand, 12952, 1235},
    {kMenuCommand, 12953, 1236}, {kMenuCommand, 13001, 1301}, {kMenuCommand, 13002, 1302},
    {kMenuCommand, 13003, 1303},
    // Tool-bar commands without a menu item: their prompts and tips.
    {kMenuNoItem, 10007, 44}, {kMenuNoItem, 10008, 45}, {kMenuNoItem, 10009, 46}, {kMenuNoItem, 10010, 47},
    {kMenuNoItem, 10011, 48}, {kMenuNoItem, 10012, 49}, {kMenuNoItem, 12901, 41}, {kMenuNoItem, 10013, 32},
    {kMenuNoItem, 10014, 33}, {kMenuNoItem, 10015, 34}, {kMenuNoItem, 10016, 35}, {kMenuNoItem, 10017, 36},
    {kMenuNoItem, 10027, 37},
    kMenuTableEnd,
};

// Grading (menu 130).
const SMenuEntry kGradingTable[] = {
    {0, kMenuPopup, 1001},
    {kMenuCommand, 57601, 1003}, {kMenuCommand, 57603, 1004}, {kMenuCommand, 57604, 1005},
    {kMenuCommand, 16053, 1006}, {kMenuCommand, 13081, 30001}, {kMenuCommand, 13082, 30002},
    {kMenuCommand, 10504, 1008}, {kMenuCommand, 16098, 8002}, {kMenuCommand, 16090, 1011},
    {kMenuCommand, 16086, 1012}, {kMenuCommand, 16088, 1014}, {kMenuCommand, 16089, 1019},
    {kMenuCommand, 16091, 1020}, {kMenuCommand, 16092, 1043}, {kMenuCommand, 57616, 1018},
    {kMenuCommand, 57665, 1015},
    {1, kMenuPopup, 1051},
    {kMenuCommand, 10401, 1052}, {kMenuCommand, 10402, 1053}, {kMenuCommand, 14305, 31003},
    {kMenuCommand, 14306, 31004}, {kMenuCommand, 16071, 31001}, {kMenuCommand, 14307, 31005},
    {kMenuCommand, 14308, 31006}, {kMenuCommand, 14309, 31007},
    {2, kMenuPopup, 31021},
    {kMenuCommand, 14001, 31022}, {kMenuCommand, 14002, 31023}, {kMenuCommand, 14004, 31025},
    {kMenuCommand, 14027, 31048}, {kMenuCommand, 14003, 31024}, {kMenuCommand, 14006, 31027},
    {kMenuCommand, 14007, 31028}, {kMenuCommand, 14009, 31030}, {kMenuCommand, 14012, 31033},
    {kMenuCommand, 14016, 31037}, {kMenuCommand, 14015, 31036}, {kMenuCommand, 14017, 31038},
    {kMenuCommand, 14008, 31029}, {kMenuCommand, 14019, 31040}, {kMenuCommand, 14020, 31041},
    {kMenuCommand, 14022, 31043}, {kMenuCommand, 14023, 31044}, {kMenuCommand, 14005, 31026},
    {kMenuCommand, 14028, 31111}, {kMenuCommand, 14029, 31112}, {kMenuCommand, 14030, 31113},
    {kMenuCommand, 14024, 31045}, {kMenuCommand, 14025, 31046}, {kMenuCommand, 14026, 31047},
    {3, kMenuPopup, 31051},
    {kMenuCommand, 14101, 31052}, {kMenuCommand, 14102, 31053}, {kMenuCommand, 14103, 31054},
    {kMenuCommand, 14104, 31055}, {kMenuCommand, 14105, 31056}, {kMenuCommand, 14110, 31057},
    {kMenuCommand, 14114, 31065}, {kMenuCommand, 14106, 31058}, {kMenuCommand, 14113, 31059},
    {kMenuCommand, 14108, 31060}, {kMenuCommand, 14111, 31061}, {kMenuCommand, 14107, 31063},
    {kMenuCommand, 14109, 31064},
    {4, kMenuPopup, 31071},
    {kMenuCommand, 14701, 31072}, {kMenuCommand, 14705, 31076}, {kMenuCommand, 14706, 31077},
    {5, kMenuPopup, 31081},
    {kMenuCommand, 14202, 31083}, {kMenuCommand, 14203, 31084}, {kMenuCommand, 14205, 31086},
    {6, kMenuPopup, 31091},
    {kMenuCommand, 14301, 1173}, {kMenuCommand, 14302, 31092}, {kMenuCommand, 14303, 31093},
    {kMenuCommand, 12408, 1182}, {kMenuCommand, 12409, 1183}, {kMenuCommand, 12412, 1184},
    {kMenuCommand, 12407, 1185}, {kMenuCommand, 12415, 1190}, {kMenuCommand, 12406, 1186},
    {kMenuCommand, 14811, 31095}, {kMenuCommand, 14812, 31096}, {kMenuCommand, 14813, 31097},
    {kMenuCommand, 14814, 31098}, {kMenuCommand, 14801, 31094}, {kMenuCommand, 14815, 31099},
    {kMenuCommand, 14820, 31104}, {kMenuCommand, 14816, 31100}, {kMenuCommand, 14817, 31101},
    {kMenuCommand, 14818, 31102}, {kMenuCommand, 14819, 31103},
    {7, kMenuPopup, 1201},
    {kMenuCommand, 14401, 1207}, {kMenuCommand, 16093, 1208},
    {8, kMenuPopup, 1211},
    {kMenuCommand, 57650, 1212}, {kMenuCommand, 57651, 1213}, {kMenuCommand, 57652, 1214},
    {kMenuCommand, 59393, 1215}, {kMenuCommand, 10003, 1216}, {kMenuCommand, 16084, 1217},
    {kMenuCommand, 16101, 1224}, {kMenuCommand, 12101, 1218}, {kMenuCommand, 12102, 1219},
    {kMenuCommand, 12111, 1220}, {kMenuCommand, 12112, 1221}, {kMenuCommand, 12113, 1222},
    {9, kMenuPopup, 1231},
    {kMenuCommand, 12951, 1234}, {kMenuCommand, 57664, 1232}, {kMenuCommand, 12952, 1235},
    {kMenuCommand, 12953, 1236},
    kMenuTableEnd,
};

// Plot layout (menu 131).
const SMenuEntry kPlotLayoutTable[] = {
    {0, kMenuPopup, 1001},
    {kMenuCommand, 57601, 1003}, {kMenuCommand, 32825, 8200}, {kMenuCommand, 57603, 1004},
    {kMenuCommand, 57604, 1005}, {kMenuCommand, 16053, 1006}, {kMenuCommand, 16033, 8201},
    {kMenuCommand, 32822, 8206}, {kMenuCommand, 13052, 8202}, {kMenuCommand, 57607, 8203},
    {kMenuCommand, 57609, 8204}, {kMenuCommand, 57606, 8205}, {kMenuCommand, 16098, 8002},
    {kMenuCommand, 16090, 1011}, {kMenuCommand, 16086, 1012}, {kMenuCommand, 16087, 1013},
    {kMenuCommand, 16089, 1019}, {kMenuCommand, 16091, 1020}, {kMenuCommand, 16092, 1043},
    {kMenuCommand, 57665, 1015},
    {1, kMenuPopup, 1051},
    {kMenuCommand, 57643, 1052}, {kMenuCommand, 57644, 1053}, {kMenuCommand, 27004, 1220},
    {kMenuCommand, 27007, 1219}, {kMenuCommand, 27001, 1218}, {kMenuCommand, 27002, 8211},
    {kMenuCommand, 27005, 8212}, {kMenuCommand, 27006, 8213},
    {2, kMenuPopup, 8231},
    {kMenuCommand, 16035, 8232}, {kMenuCommand, 16036, 8236}, {kMenuCommand, 16037, 8237},
    {kMenuCommand, 16023, 8234},
    {3, kMenuPopup, 8241},
    {kMenuCommand, 16039, 8242}, {kMenuCommand, 16040, 8243}, {kMenuCommand, 32823, 8244},
    {kMenuCommand, 32845, 8245},
    {4, kMenuPopup, 1211},
    {kMenuCommand, 57650, 1212}, {kMenuCommand, 57651, 1213}, {kMenuCommand, 57652, 1214},
    {kMenuCommand, 59392, 1216}, {kMenuCommand, 59393, 1215}, {kMenuCommand, 25000, 8222},
    {kMenuCommand, 25001, 8223},
    {5, kMenuPopup, 1231},
    {kMenuCommand, 12951, 1234}, {kMenuCommand, 57664, 1232}, {kMenuCommand, 12952, 1235},
    {kMenuCommand, 12953, 1236},
    kMenuTableEnd,
};

}  // namespace

// The first eight ids have their rows under popup 2 of kPatternDesignTable and the other seven
// under popup 1. As 10206 fills two of the 15 places, the list names 14 different commands, and
// code that walks it meets that id a second time after the item has been dealt with. The count in
// the header and the ids here must change together: one id too many does not compile, while one
// too few leaves a 0 at the end that would be taken for a command id.
const int32_t kDesignTrimList[kDesignTrimCount] = {10418, 10405, 10407, 10409, 10410, 10411, 10413, 10836,
                                                   10201, 10203, 10204, 10208, 10206, 10206, 10207};
// Only 12803 and 11248 have a row in kPatternDesignTable; 11206 and 10835 have none. A walk over
// this list must therefore not expect to find a table row for each id.
const int32_t kDesignRemovalList[kDesignRemovalCount] = {12803, 11206, 11248, 10835};
// These three ids do have rows, the last ones under popup 11 of kPatternDesignTable, so their
// texts can still be looked up there although the menu goes without the items. Taking an id out of
// this list needs no new table row.
const int32_t kDesignDroppedList[kDesignDroppedCount] = {13001, 13002, 13003};

// The result is never null and points to constant data that lasts as long as the program, so the
// caller neither frees nor copies it. A text belongs to a row of one table and not to the command
// as such: 16090 has text 8003 on the main screen but 1011 in the pattern, grading and plot
// tables. Popup indexes differ too, as the popup with text 1231 is number 2 in the files table and
// number 11 in the pattern table. A lookup must therefore use the table of the menu being shown.
const SMenuEntry* GetMenuTable(MenuTable table) {
  switch (table) {
    // This table has no row for 16090, the command that switches to files and projects itself. The
    // other tables follow the same rule and leave out the switch to their own module, so a new
    // module needs a switch row in each table but its own.
    case MenuTable::kFiles: return kFilesTable;
    // The only table with kMenuNoItem rows, 13 of them after the last popup's commands. They are
    // ordinary rows to MenuTableSize and count towards its result, so code that walks this table
    // has to test the place before it looks for a menu item.
    case MenuTable::kPattern: return kPatternDesignTable;
    // Its popups are numbered 0 to 9 in the order of the rows. Text numbers are shared between
    // tables even where the commands differ: 1207 labels 14401 here and 12604 in the pattern
    // table, so a change to that text shows in both menus.
    case MenuTable::kGrading: return kGradingTable;
    // Popups 0 to 5 and 52 rows before the end row. A popup's index is its place in the menu bar,
    // so a popup put in between means renumbering the ones after it.
    case MenuTable::kPlot: return kPlotLayoutTable;
    // Named although it only leaves the switch: with each enumerator listed and no default, a
    // compiler that checks switches can point out a module added to MenuTable but not handled
    // here.
    case MenuTable::kMainScreen: break;
  }
  // Also reached by a value outside the enumerators, which an enum with a fixed int8_t type can
  // hold, for instance 7 from a cast. Such a value gets the main screen's table instead of a null
  // pointer.
  return kMainScreenTable;
}

// The pointer must not be null and the rows must finish with kMenuTableEnd, since nothing else
// stops the walk and a table without it would be read past its end. Each call counts afresh, so a
// loop over a table does better to keep the result than to call this in its condition.
int MenuTableSize(const SMenuEntry* table) {
  int n = 0;
  // All three fields have to match, because kMenuCommand and kMenuPopup are the same 99999 as the
  // end row's fields. The row {kMenuCommand, 57665, 1015} matches in its place alone and {0,
  // kMenuPopup, 1001} in its item alone, so a test of one field would stop at the first command or
  // popup. No real row may hold 99999 in all three fields.
  while (!(table[n].place == kMenuTableEnd.place && table[n].item == kMenuTableEnd.item &&
           table[n].text == kMenuTableEnd.text))
    ++n;
  // The count is also the index of the end row. The main screen's table has 3 popup rows and 19
  // command rows, so n stops at 22 and table[22] is the end row. A table holding just the end row
  // gives 0.
  return n;
}
