#pragma once

// What the game screen's layer adds to the shell's home screen: its block tiles show numbers and
// animate the block view's way (NumberTiles), and every home screen gets the host that loads game
// screens into its content area, so its start button plays from the first home screen on.
// Called where the block template is registered.
void LinkHomeScreen();
