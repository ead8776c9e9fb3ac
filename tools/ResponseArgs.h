// tonetab-response's arguments of real conditions (noise, a second tone,
// short tones, a receiver's limits): their texts as given, and the rules
// that check them into what a run is asked for (response/Conditions.h).
#pragma once

#include "response/Conditions.h"

// The options' texts as given (borrowed from argv; null when not given).
struct ConditionTexts {
  const char* snr = nullptr;
  const char* pfa = nullptr;
  const char* trials = nullptr;
  const char* seed = nullptr;
  const char* secondTone = nullptr;
  const char* twist = nullptr;
  const char* duration = nullptr;
  const char* offset = nullptr;
  const char* accept = nullptr;
  const char* reject = nullptr;
  const char* nominal = nullptr;
  const char* detune = nullptr;
};

// Checks the texts for a set of tableCount tables: nullptr when every one is
// accepted (into *c), or the rule the first refused one breaks, with its
// option in *option and its text in *value.
const char* CheckConditions(const ConditionTexts& texts, long tableCount, Conditions* c, const char** option,
                            const char** value);
