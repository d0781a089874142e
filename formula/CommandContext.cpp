#include "formula/CommandContext.h"

CCommandContext::CCommandContext() = default;
CCommandContext::~CCommandContext() = default;
