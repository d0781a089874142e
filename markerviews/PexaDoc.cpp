/*
 * Lets the framework create the document through its runtime class.
 */
#include "markerviews/PexaDoc.h"

IMPLEMENT_DYNCREATE(CPexaDoc, CDocument)
