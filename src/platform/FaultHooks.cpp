// The faults asked for in TONETAB_TEST_FAULTS (test builds only).
#include "platform/FaultHooks.h"

#include <cstdlib>
#include <cstring>

#include "Limits.h"

namespace {

bool faultsRead = false;
bool faulty[4] = {};
char intruder[NameSize] = {};

void ReadFaults() {
  if (faultsRead) return;
  faultsRead = true;
  const char* list = std::getenv("TONETAB_TEST_FAULTS");
  if (list == nullptr) return;
  // In the order of the Fault enumerators, because Faulty indexes by their value: "no-hard-links"
  // is entry 2, as is NoHardLinks.
  const char* const names[] = {"no-unnamed-files", "no-empty-path-link", "no-hard-links", "no-rename-noreplace"};
  const char* const intruderKey = "intruder=";
  while (*list != 0) {
    const char* end = std::strchr(list, ',');
    const std::size_t len = end != nullptr ? static_cast<std::size_t>(end - list) : std::strlen(list);
    for (int i = 0; i < 4; ++i) {
      // The lengths must agree too, so a mere prefix such as "no-hard" sets nothing.
      if (std::strlen(names[i]) == len && std::strncmp(list, names[i], len) == 0) faulty[i] = true;
    }
    const std::size_t keyLen = std::strlen(intruderKey);
    // An empty or overlong name is ignored, not cut; a later valid entry replaces an earlier one.
    if (len > keyLen && len - keyLen <= NameMax && std::strncmp(list, intruderKey, keyLen) == 0) {
      std::memcpy(intruder, list + keyLen, len - keyLen);
      intruder[len - keyLen] = 0;
    }
    // Without a comma, list stops on the NUL that ends the loop.
    list += len + (end != nullptr ? 1 : 0);
  }
}

}  // namespace

bool Faulty(Fault fault) {
  ReadFaults();
  return faulty[static_cast<int>(fault)];
}

bool IntruderAt(const char* name) {
  ReadFaults();
  // An empty intruder means none was asked for, so it matches no name, not even an empty one.
  return intruder[0] != 0 && std::strcmp(intruder, name) == 0;
}
