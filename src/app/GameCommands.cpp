/*
 * Adds to the driver's table the commands that act on the running game. Each handler first refuses
 * extra words with a usage error, then checks that the game is in the right state, and only then
 * calls the game's own code, so a refused command changes nothing.
 */
#include "app/ScenarioDriver.h"

#include "app/ScenarioHost.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/economy/ChestManager.h"
#include "game/modes/mainMenuScript.h"

namespace app {

void RegisterGameCommands(ScenarioDriver& driver) {
    CommandTable& t = driver.Commands();
    // The header's button shows only once remote configuration says so; scripts reach the tab anyway.
    t.Add("open-missions", "open-missions", "open the daily-missions tab, as its header button does",
          [](const CommandLine& c) {
              if (c.Count() != 0) return c.UsageError();
              // Looked up on every run and not at registration, since the instances can be null at
              // either time.
              trove::mainMenuScript* menu = trove::mainMenuScript::instance;
              const trove::GameManager* gm = trove::GameManager::instance;
              if (!menu || !gm || !gm->IsMainMenuState()) return CommandFailed("not on the home screen");
              menu->open_Daily_Task_Pannel();
              return CommandOk();
          });
    // The handler keeps a reference to the driver, so the driver must live as long as this command
    // can run.
    t.Add("complete-level", "complete-level", "report the running level as completed, as the chest flow does",
          [&driver](const CommandLine& c) {
              if (c.Count() != 0) return c.UsageError();
              const trove::GameManager* gm = trove::GameManager::instance;
              if (!gm || !gm->IsGamePlayState()) return CommandFailed("no level is being played");
              eng::Scene* scene = driver.Host().Engine().Scenes().ActiveScene();
              // Having no active scene ends in the same failure as a scene without a chest flow.
              trove::RandomizeChest* chest =
                  scene ? scene->FindObjectOfType<trove::RandomizeChest>(true) : nullptr;
              if (!chest) return CommandFailed("no chest flow in the scene");
              chest->CompFunction();
              return CommandOk();
          });
}

}  // namespace app
