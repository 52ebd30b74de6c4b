// Reports from a test page to the e2e page server. Every report carries the id of the document
// that sent it, so a test can tell whether the web view is still showing the same document.
(function () {
  "use strict";
  const documentId = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  let sequence = 0;

  window.e2eReport = function (name, details) {
    sequence += 1;
    const body = Object.assign({}, details, {
      name: name,
      document: documentId,
      sequence: sequence,
      href: location.href,
    });
    return fetch("/report", {method: "POST", body: JSON.stringify(body), cache: "no-store"})
      .catch(function () {});
  };

  // Once the page has loaded: reports "loaded", then runs the page's steps; a failure of theirs
  // is reported as "page-error".
  window.e2eRunAfterLoad = function (run) {
    window.addEventListener("load", function () {
      window.e2eReport("loaded");
      new Promise(function (resolve) { resolve(run()); }).catch(function (error) {
        window.e2eReport("page-error", {error: String(error), stack: error.stack});
      });
    });
  };

  // Regular reports while the document lives, so a test can see that it still does.
  window.e2eHeartbeat = function (intervalMilliseconds) {
    setInterval(function () { window.e2eReport("heartbeat"); }, intervalMilliseconds || 250);
  };
})();
