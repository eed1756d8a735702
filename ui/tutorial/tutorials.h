#pragma once
// The guided tutorials a new player meets, installed into the controller in their order.
class TutoCheck;

/// Installs the steps of every guided tutorial.
void InstallTutorials(TutoCheck& tuto);
