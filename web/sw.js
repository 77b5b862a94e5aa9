// The page's service worker: a copy of the page's files, so that after a
// first visit the game starts without a network. Each build writes its own
// version into CACHE (scripts/web: a hash of the files), so a new build is a
// new worker with a new copy, and the old copies are deleted.
//
// Files come from the network first and the copy only when the network
// fails: a page is never put together from two builds (the script of one and
// the WebAssembly of another), and a new build is seen at the next load.
"use strict";

var CACHE = "battleships-@VERSION@";
// Everything the page may ask for: what it needs to start, and the manifest's
// icons, which the browser asks for on any load (to offer the install), also
// offline.
var FILES = ["index.html", "page.js", "controls.js", "access.js", "battleships.js", "battleships.wasm",
             "battleships.png", "manifest.webmanifest", "battleships-192.png", "battleships-512.png"];

self.addEventListener("install", function (event) {
    event.waitUntil(caches.open(CACHE).then(function (cache) {
        // Revalidated with the server, not taken from the browser's cache unseen.
        return cache.addAll(FILES.map(function (file) {
            return new Request(file, { cache: "no-cache" });
        }));
    }).then(function () {
        return self.skipWaiting();
    }));
});

self.addEventListener("activate", function (event) {
    event.waitUntil(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (name) {
            return name.indexOf("battleships-") === 0 && name !== CACHE;
        }).map(function (name) {
            return caches.delete(name);
        }));
    }).then(function () {
        return self.clients.claim();
    }));
});

self.addEventListener("fetch", function (event) {
    var request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(fetch(request).then(function (response) {
        // The copy follows what the server sends, settings in the address aside.
        if (response.ok && response.type === "basic") {
            var copy = response.clone();
            event.waitUntil(caches.open(CACHE).then(function (cache) {
                return cache.put(withoutQuery(request), copy);
            }));
        }
        return response;
    }, function (failure) {
        return caches.open(CACHE).then(function (cache) {
            // Any address of the page (its settings in the query) is the page.
            var key = request.mode === "navigate" ? "index.html" : withoutQuery(request);
            return cache.match(key);
        }).then(function (copy) {
            if (copy) {
                return copy;
            }
            throw failure;
        });
    }));
});

// The request's address without its query, as the copy keeps it.
function withoutQuery(request) {
    var url = new URL(request.url);
    url.search = "";
    return url.href;
}
