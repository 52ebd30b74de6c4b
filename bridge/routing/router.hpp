#pragma once

#include <memory>

#include "bridge/acl/access_control.hpp"
#include "bridge/invoke_router.hpp"
#include "bridge/routing/origin.hpp"
#include "common/task_runner.hpp"
#include "modules/module_list.hpp"

namespace velmoria::bridge {

// Routes accepted invoke messages: the access check, then the module and its command. Direct
// commands run on the calling thread, task commands on the task runner; every path answers the
// responder exactly once. Application commands (no `plugin:` prefix) are not checked while the
// table has no application entries, and no handler knows any of them.
class Router final : public InvokeRouter {
 public:
  Router(const AccessControl& access, const modules::ModuleList& modules, TaskRunner& tasks,
         OriginPolicy origins)
      : access_(access), modules_(modules), tasks_(tasks), origins_(std::move(origins)) {}

  void route(InvokeMessage message, std::shared_ptr<shell::WebviewRef> webview,
             Responder responder) override;

 private:
  const AccessControl& access_;
  const modules::ModuleList& modules_;
  TaskRunner& tasks_;
  OriginPolicy origins_;
};

}  // namespace velmoria::bridge
