/*
 * Defines the global that records the open modal, starting at 0.
 */
#include "windows/CMsgBoxBase.h"

uint8_t ModalKind = 0;
