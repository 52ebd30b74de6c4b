/*
 * Assembles the shell from the compiled-in context and runs it on the main thread. First it
 * generates the invoke key and renders the invoke script, then it builds the context on its own
 * thread and creates the GTK backend. Next it registers modules in a fixed order and wires the IPC
 * handlers to the acceptor, router and access control. Last it builds the window factory and the
 * run loop, whose services capture many locals by reference, so they stay valid only because
 * loop.run() runs inside run_checked. A BuildFailure is printed with the application's fatal line,
 * any other std::exception with its bare text, and both end in status 101.
 */
#include "app/run.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/startup/compiled_context.hpp"
#include "app/startup/context_thread.hpp"
#include "bridge/acl/access_control.hpp"
#include "bridge/invoke_key.hpp"
#include "bridge/routing/router.hpp"
#include "bridge/scripts/page_scripts.hpp"
#include "bridge/transport/channel_module.hpp"
#include "bridge/transport/invoke_acceptor.hpp"
#include "bridge/transport/ipc_scheme_handler.hpp"
#include "bridge/transport/message_channel_handler.hpp"
#include "common/thread_pool_runner.hpp"
#include "modules/app/app_module.hpp"
#include "modules/commandless_module.hpp"
#include "modules/module_list.hpp"
#include "platform/gtk/gtk_backend.hpp"
#include "shell/window_factory.hpp"

namespace velmoria::app {
namespace {

// Status for every failed start-up and every failure raised out of the run loop.
constexpr int fatal_status = 101;

// A failure of a build step: reported with the application's fatal line.
class BuildFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns a failed step into a BuildFailure whose text is the step name followed by the error in
// quotes and parentheses; for example the name "Modulepath" with error "taken" becomes
// Modulepath("taken").
void require(std::expected<void, std::string> step, std::string_view what) {
  if (!step) throw BuildFailure(std::string(what) + "(\"" + step.error() + "\")");
}

// The command-line arguments, recorded only: the program reads no options.
std::vector<std::string> process_arguments() {
  // Each NUL-terminated piece of the file becomes one argument. If the file cannot be opened, the
  // result is empty.
  std::vector<std::string> arguments;
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(cmdline, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

// The lambda writes into built by reference, so built keeps its placeholder error unless the
// thread actually ran. If the thread itself cannot be run, the process exits at once with 101
// instead of returning.
std::optional<CompiledContext> build_context_on_its_thread(const SettingsSource& source) {
  std::expected<CompiledContext, std::string> built = std::unexpected("the context thread did not run");
  auto ran = run_on_context_thread([&] { built = build_compiled_context(source); });
  if (!ran) {
    std::cerr << ran.error() << std::endl;
    std::exit(fatal_status);
  }
  if (!built) {
    std::cerr << "thread '" << names::context_thread_name << "' failed: " << built.error() << "\n"
              << "error: failed to create the generated Velmo context" << std::endl;
    return std::nullopt;
  }
  return std::move(*built);
}

// Built-in modules go in the order path, event, window, webview, app, resources, image, menu; a
// rejected registration throws with "Module" plus the module's name.
void register_built_in_modules(modules::ModuleList& modules, const CompiledContext& context) {
  const auto& settings = context.settings;
  auto add = [&](std::unique_ptr<modules::Module> module) {
    // The name is copied before the module is moved into register_module, because it cannot be
    // read afterwards.
    std::string name(module->name());
    require(modules.register_module(std::move(module)), "Module" + name);
  };
  add(std::make_unique<modules::CommandlessModule>("path", std::vector{bridge::path_module_script()}));
  add(std::make_unique<modules::CommandlessModule>("event", std::vector{bridge::event_module_script()}));
  add(std::make_unique<modules::CommandlessModule>("window", std::vector{bridge::window_module_script()}));
  add(std::make_unique<modules::CommandlessModule>("webview", std::vector{bridge::webview_module_script()}));
  add(std::make_unique<modules::AppModule>(
      modules::AppIdentity{settings.product_name, settings.version.to_string(), settings.identifier}));
  add(std::make_unique<modules::CommandlessModule>("resources", std::vector<std::string>{}));
  add(std::make_unique<modules::CommandlessModule>("image", std::vector<std::string>{}));
  add(std::make_unique<modules::CommandlessModule>("menu", std::vector<std::string>{}));
}

int run_checked(RunOptions& options) {
  // 1. The invoke key and the invoke script rendered with it.
  auto key = bridge::InvokeKey::generate();
  // A key failure returns 101 directly, without the application's fatal line.
  if (!key) {
    std::cerr << "failed to read the operating system's random source: " << key.error() << std::endl;
    return fatal_status;
  }
  // Rendered from the key text before the key itself is moved into the acceptor below.
  const std::string invoke_script = bridge::render_invoke_script(key->text());

  // 3-5. The compiled-in context, built on its own thread.
  auto context = build_context_on_its_thread(options.settings);
  if (!context) return fatal_status;
  // Runs before the table is moved into AccessControl, so grants added here take part in every
  // access check.
  if (options.extend_access_table) options.extend_access_table(context->access_table);
  const AppSettings& settings = context->settings;

  // 6-9. The application: window system, registries, run loop.
  auto icon = context->default_window_icon;
  auto backend = platform::gtk::GtkBackend::create(
      settings.identifier,
      platform::gtk::WindowIcon{static_cast<int>(icon.width), static_cast<int>(icon.height), icon.rgba});
  // A backend failure is reported as Runtime("...") through the fatal line.
  if (!backend) throw BuildFailure("Runtime(\"" + backend.error() + "\")");
  if (options.customize_backend) options.customize_backend(**backend);
  // The loop keeps references to these registries, so they must outlive loop.run().
  shell::WindowRegistry windows;
  shell::WebviewRegistry webviews;
  modules::ResourceRegistry app_resources;
  modules::ModuleList modules;

  // 10-12. Modules in their fixed order, shared state, then the channel module.
  register_built_in_modules(modules, *context);
  // Recorded only; nothing below reads it.
  const std::vector<std::string> arguments = process_arguments();
  // Shared between the channel module and any extra modules through ModuleContext.
  auto channel_data = std::make_shared<bridge::ChannelDataQueue>();
  // The channel module comes after every built-in module and before the extra modules; an extra
  // module that is rejected is reported only as "Module", without its name.
  require(modules.register_module(std::make_unique<bridge::ChannelModule>(channel_data)), "Module__VELMO_CHANNEL__");
  if (options.extra_modules) {
    for (auto& module : options.extra_modules(ModuleContext{channel_data})) {
      require(modules.register_module(std::move(module)), "Module");
    }
  }

  // Built from the distribution URL, whose scheme, host and port mark the application's own pages.
  auto origins = bridge::OriginPolicy::create(std::string_view(settings.build.distribution_url.buffer()));
  if (!origins) throw BuildFailure("Origin(\"" + origins.error() + "\")");
  bridge::AccessControl access(std::move(context->access_table));
  // hardware_concurrency may return 0, so the pool always has at least two workers.
  ThreadPoolRunner tasks(std::max(2u, std::thread::hardware_concurrency()));
  bridge::Router router(access, modules, tasks, std::move(*origins));
  // Requests flow from the scheme and message handlers to the acceptor, which holds the key and
  // passes them to the router.
  bridge::InvokeAcceptor acceptor(std::move(*key), router, std::cerr);
  bridge::IpcSchemeHandler ipc(webviews, acceptor);
  bridge::MessageChannelHandler messages(webviews, acceptor);

  // Module scripts are gathered once; the closure is called for each new web view with its labels
  // and zoom flag.
  const std::vector<std::string> module_scripts = modules.page_scripts();
  shell::PageScriptSource page_scripts = [&](std::string_view window_label, std::string_view webview_label,
                                             bool zoom) {
    return bridge::collect_page_scripts(bridge::PageScriptInputs{
        .window_label = std::string(window_label),
        .webview_label = std::string(webview_label),
        .invoke_script = invoke_script,
        .freeze_prototype = settings.security.freeze_prototype,
        .zoom_hotkeys = zoom,
        .module_scripts = module_scripts,
    });
  };
  shell::WindowFactory factory(**backend, windows, webviews, settings.build.distribution_url, page_scripts, {});

  RunLoopServices services{
      .setup =
          [&]() -> std::expected<void, std::string> {
            // Only windows marked for creation are made, in table order, and the first failure
            // ends setup with that error. The run loop then raises it as "Failed to setup app:
            // ...".
            for (const auto& window : settings.windows) {
              if (!window.create) continue;
              if (auto created = factory.create(window); !created) return std::unexpected(created.error());
            }
            return {};  // no asset setup for an empty table; the program's own setup step does nothing
          },
      .ipc_request = [&](std::string_view label, bridge::SchemeRequest request,
                         bridge::SchemeResponder respond) { ipc.handle(label, std::move(request), std::move(respond)); },
      .ipc_message = [&](std::string_view label, std::string_view url,
                         std::string_view message) { messages.handle(label, url, message); },
      .asset_request = [&](std::string_view, std::string_view origin, std::string_view path,
                           bridge::SchemeResponder respond) { respond(context->assets.respond(path, origin)); },
      .page_load = {},
  };
  RunLoop loop(**backend, windows, webviews, modules, app_resources, std::move(services), options.run_handler);

  // 13-14. The main thread now belongs to the run loop; windows are made once it is ready.
  return loop.run();
}

}  // namespace

// A BuildFailure gets the application's fatal line and any other std::exception gets only its
// text; both return 101. An exception that is not a std::exception is not caught here.
int run_application(RunOptions options) {
  try {
    return run_checked(options);
  } catch (const BuildFailure& failure) {
    std::cerr << "error while running " << names::reserved_word << " application: " << failure.what() << std::endl;
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << std::endl;
  }
  return fatal_status;
}

}  // namespace velmoria::app
