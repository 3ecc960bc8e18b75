#pragma once

// Serial speeds are stored as rate indexes of this table; any speed not in
// it, 9600 included, is index 12 (9600).
enum BaudRateIndexValue { BaudIndex9600 = 12 };

int baudRateIndex(int speed);
// The speed an index stands for; an index outside the table gives 9600.
int speedOfRateIndex(int index);
