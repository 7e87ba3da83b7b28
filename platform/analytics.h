// Analytics: the event logger the game reports to, reached as engine.GetSystem<Analytics>()
// (IsInitialized, Initialize(settings, onInitialized, onHideGame), ActivateApp, LogEvent(name)).
// Nothing leaves the machine: the default logger writes one JSON object a line to analytics.jsonl
// in the data folder, at the end of the frame, and keeps the lines for tests
// (platform/analytics/file_analytics_logger.h says how).
#pragma once

#include "platform/analytics/analytics_logger.h"
#include "platform/analytics/analytics_system.h"
#include "platform/analytics/file_analytics_logger.h"
