#ifndef ZGE_ZGE_H
#define ZGE_ZGE_H

// Everything of the engine core in one include.
#include "zge/Action.h"
#include "zge/Actions.h"
#include "zge/Application.h"
#include "zge/Backend.h"
#include "zge/Clock.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/FileUtils.h"
#include "zge/Layer.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/Node.h"
#include "zge/NotificationCenter.h"
#include "zge/Ref.h"
#include "zge/RefVector.h"
#include "zge/Scene.h"
#include "zge/Scheduler.h"
#include "zge/Touch.h"
#include "zge/Types.h"

#endif
