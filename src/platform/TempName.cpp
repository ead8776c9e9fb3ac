// The slots of the hidden temporaries a signal handler removes.
#include "platform/TempName.h"

#include <csignal>

namespace {

char names[TablesPerBatch][TempNameSize];
// The ending-signal handler may read a flag at a moment when ordinary code is about to change it,
// hence volatile and a type that is written in one piece.
volatile std::sig_atomic_t flagged[TablesPerBatch];
bool taken[TablesPerBatch];

}  // namespace

int TakeTempSlot() {
  for (std::size_t i = 0; i < TablesPerBatch; ++i) {
    if (!taken[i]) {
      taken[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

char (&TempSlotName(int slot))[TempNameSize] { return names[slot]; }

void FlagTempSlot(int slot, bool exists) { flagged[slot] = exists ? 1 : 0; }

void ReleaseTempSlot(int slot) {
  // The flag goes down before the slot is free, so no slot open to TakeTempSlot still names a file
  // to remove.
  flagged[slot] = 0;
  taken[slot] = false;
}

void RemovePendingTemps(void (*remove)(int slot, const char* name)) {
  for (std::size_t i = 0; i < TablesPerBatch; ++i) {
    if (flagged[i]) remove(static_cast<int>(i), names[i]);
  }
}
