// Desktop window on Linux: GTK 3 with one WebKitGTK web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "host/platform.h"
#include "host/screen_fit.h"

namespace orbela::host::platform {

namespace {

bool gtkReady() {
  static const bool ready = gtk_init_check(nullptr, nullptr);
  return ready;
}

// No right-click menu in the application window.
gboolean suppressContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                             WebKitHitTestResult*, gpointer) {
  return TRUE;
}

class GtkWebWindow : public Window {
 public:
  explicit GtkWebWindow(const WindowOptions& o) {
    std::string data = (o.storageDir / "data").string();
    std::string cache = (o.storageDir / "cache").string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    g_object_unref(context);

    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_html5_local_storage(settings, TRUE);
    g_signal_connect(view_, "context-menu", G_CALLBACK(suppressContextMenu), nullptr);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), o.title.c_str());
    want_ = {0, 0, o.width, o.height};
    WindowRect fit = fitWindow(o.width, o.height, workArea(), 0, 0);
    gtk_window_set_default_size(GTK_WINDOW(window_), fit.width, fit.height);
    gtk_window_move(GTK_WINDOW(window_), fit.x, fit.y);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  }

  void setTitle(const std::string& title) override {
    if (window_) gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  }
  // The size is the inner area, within the screen's work area; the window
  // stays freely resizable.
  void setSize(int width, int height) override {
    if (!window_) return;
    want_ = {0, 0, width, height};
    WindowRect fit = fitWindow(width, height, workArea(), frameW_, frameH_);
    gtk_window_resize(GTK_WINDOW(window_), fit.width, fit.height);
    gtk_window_move(GTK_WINDOW(window_), fit.x, fit.y);
  }
  void navigate(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }
  void run() override {
    gtk_widget_show_all(window_);
    gtk_main();
  }
  void destroy() override {
    if (window_) gtk_widget_destroy(window_);
    window_ = nullptr;
    while (gtk_events_pending()) gtk_main_iteration();
  }

 private:
  // The primary screen's work area (the screen less panels and docks).
  WindowRect workArea() const {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return {};
    GdkRectangle r;
    gdk_monitor_get_workarea(monitor, &r);
    return {r.x, r.y, r.width, r.height};
  }

  // Only once the window is shown does the window manager's frame have a size:
  // a frame that pushes the window past the work area shrinks the inner area.
  static gboolean onMapped(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto* w = static_cast<GtkWebWindow*>(self);
    GdkWindow* gdkWin = gtk_widget_get_window(widget);
    if (!gdkWin || w->placed_) return FALSE;
    w->placed_ = true;  // later maps (after a minimise) keep the user's size
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdkWin, &frame);
    int innerW = gdk_window_get_width(gdkWin);
    int innerH = gdk_window_get_height(gdkWin);
    w->frameW_ = frame.width - innerW;
    w->frameH_ = frame.height - innerH;
    WindowRect fit = fitWindow(w->want_.width, w->want_.height, w->workArea(), w->frameW_, w->frameH_);
    if (fit.width != innerW || fit.height != innerH) {
      gtk_window_resize(GTK_WINDOW(widget), fit.width, fit.height);
      gtk_window_move(GTK_WINDOW(widget), fit.x, fit.y);
    }
    return FALSE;
  }

  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer) {
    gtk_main_quit();
    return TRUE;  // destroy() tears the window down after the loop ends
  }

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WindowRect want_;
  int frameW_ = 0;  // the window manager's frame, once the window is shown
  int frameH_ = 0;
  bool placed_ = false;
};

}  // namespace

bool displayAvailable() { return gtkReady(); }

void messageBox(const std::string& caption, const std::string& text) {
  if (!gtkReady()) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

std::unique_ptr<Window> createWindow(const WindowOptions& options) {
  if (!gtkReady()) return nullptr;
  return std::make_unique<GtkWebWindow>(options);
}

}  // namespace orbela::host::platform
