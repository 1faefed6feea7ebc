// SPDX-License-Identifier: MIT
#pragma once

class LabelledEdit;
class QAccessibleInterface;

// An edit field as Qt's own line edit shows it to assistive technology (its
// text readable and writable), named by its labels and labelled by them.
QAccessibleInterface* MakeEditFieldAccessible(LabelledEdit* edit);
