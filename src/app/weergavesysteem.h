// How the toolkit talks to the display server, chosen before the application
// object exists. Every choice leaves a value the user set in the environment.
#pragma once

void kies_weergavesysteem();
