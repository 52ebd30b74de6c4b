// The floor for the start-up benchmark: one GTK window holding one 1200x800 web view that loads
// the URL given on the command line, nothing else. Browsing data is kept the way the shell keeps
// it (a website data manager under the XDG data and cache folders with persistent cookies), so
// both programs pay for the same storage set-up.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr auto data_folder_name = "velmoria-bare-webview";
constexpr int content_width = 1200;
constexpr int content_height = 800;

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectOwner = std::unique_ptr<T, GObjectRelease>;

struct GFreeRelease {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeRelease>;

std::string folder_under(const gchar* base, const char* name) {
    const GText path{g_build_filename(base, name, nullptr)};
    return path.get();
}

gboolean quit_on_signal(gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s URL\n", argc > 0 ? argv[0] : "bare_webview");
        return 2;
    }
    const char* url = argv[1];
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bare_webview: cannot open the display\n");
        return 1;
    }

    const std::string data_directory = folder_under(g_get_user_data_dir(), data_folder_name);
    const std::string cache_directory = folder_under(g_get_user_cache_dir(), data_folder_name);
    const std::string cookie_file = folder_under(data_directory.c_str(), "cookies.sqlite");

    const GObjectOwner<WebKitWebsiteDataManager> data_manager{webkit_website_data_manager_new(
        "base-data-directory", data_directory.c_str(), "base-cache-directory", cache_directory.c_str(),
        nullptr)};
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(data_manager.get()), cookie_file.c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    const GObjectOwner<WebKitWebContext> context{
        webkit_web_context_new_with_website_data_manager(data_manager.get())};

    // The window owns its child widgets; destroying it ends the main loop.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare webview");
    gtk_window_set_default_size(GTK_WINDOW(window), content_width, content_height);
    GtkWidget* web_view = webkit_web_view_new_with_context(context.get());
    gtk_container_add(GTK_CONTAINER(window), web_view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    g_unix_signal_add(SIGTERM, quit_on_signal, nullptr);
    g_unix_signal_add(SIGINT, quit_on_signal, nullptr);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), url);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
