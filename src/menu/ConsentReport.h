// Tells the host activity whether the user agreed to the privacy documents: first the
// static method that returns the activity, then the activity's consent method. A missing
// method or a null activity skips the rest; the Java side's answer is not observed.
#pragma once
#include "engine/platform/Platform.h"

// The host activity's methods the report calls; handed to the engine at launch so that
// its desktop stand-in plays this host.
eng::HostMethods consentHost();

void reportConsent(bool agreed);

// The first-start dialog asks for consent again: until the user agrees, nothing that
// needs consent leaves the app.
void consentAskedAgain();
