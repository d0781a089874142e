// Packed element ids: element number (bits 0-19), piece id (20-29), tag (30-31).
#pragma once
#include <cstdint>

int32_t PackElementId(int32_t elementNumber, int32_t pieceId, int32_t tag);
int32_t GetElementIdNumber(int32_t id);
int32_t GetElementIdPiece(int32_t id);
int32_t GetElementIdTag(int32_t id);
