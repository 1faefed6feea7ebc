// SPDX-License-Identifier: MIT
#pragma once

// Where a Dialog is between its construction and its end. The steps that
// change it are Dialog's DoModal, Create, EndDialog and the show they start
// (DialogRun.cpp); EndDialog acts by the phase:
//
//   Built         constructed; OnInitDialog has not run     result kept only
//   Initialising  inside OnInitDialog                        ends before any show
//   Hidden        initialised, not shown: before the first   result kept only (it is
//                 show, or after an end                      what a returning DoModal gives)
//   Opening       inside the show (OnShowWindow)             ends once the window is open
//   Open          shown, in DoModal's loop or after Create   hides it and ends the loop
//   Ending        inside EndDialog's own hiding              result kept only
//
// A window shown past DoModal and Create (QWidget::show) goes from Built to
// Opening and never runs OnInitDialog.
enum class DialogPhase { Built, Initialising, Hidden, Opening, Open, Ending };
