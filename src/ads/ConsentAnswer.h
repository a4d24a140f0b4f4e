#pragma once

// The player's answer to the consent popup, as stored under "LocalData_AdConsent".
enum class ConsentAnswer : int { NotAsked = 0, Personalised = 1, NonPersonalised = 2 };
