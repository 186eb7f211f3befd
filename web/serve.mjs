// Serves the built page and passes the publisher's paths on to a local publisher server, so the page and
// its server share one origin (open the page with ?publisher=self). It listens on 127.0.0.1, or with --lan
// on every interface, printing this machine's network address and a QR code of it for a phone to scan.
// Every file carries validators (ETag, Last-Modified), so a browser asking again gets 304 for what has not
// changed, and what compresses is sent compressed (brotli or gzip, as the browser accepts), each encoding
// made once per file version and kept.
//   node web/serve.mjs [--site build/web/site] [--publisher http://127.0.0.1:PORT] [--port 8080] [--lan]
import { createServer, request } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { spawnSync } from "node:child_process";
import { promisify } from "node:util";
import { brotliCompress, constants as zlibConstants, gzip } from "node:zlib";
import { networkInterfaces } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".webp": "image/webp",
  ".svg": "image/svg+xml",
};

// Kinds of file worth compressing: pictures, sounds and woff2 fonts are compressed already (the packed
// content holds them too, but also the screens' templates).
const compressible = new Set([".html", ".js", ".mjs", ".json", ".webmanifest", ".wasm", ".data", ".svg", ".ttf"]);
const encoders = {
  br: promisify(brotliCompress),
  gzip: promisify(gzip),
};
const encoderOptions = {
  br: { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 9 } },
  gzip: { level: 9 },
};

// The encoding to send: brotli before gzip, only those the request accepts (q=0 refuses).
export function chooseEncoding(accept) {
  const offered = new Map();
  for (const part of (accept || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => /^\s*q=([0-9.]+)/.exec(p)).find(Boolean);
    offered.set(name, q ? Number(q[1]) : 1);
  }
  for (const name of ["br", "gzip"]) {
    if ((offered.get(name) ?? offered.get("*") ?? 0) > 0) {
      return name;
    }
  }
  return "";
}

// The publisher server's part of the site: information queries and its web pages.
const publisherPaths = /^\/(appli|news)(\/|$)/;

function proxy(req, res, publisher) {
  const target = new URL(req.url, publisher);
  const upstream = request(
    target,
    { method: req.method, headers: { ...req.headers, host: target.host } },
    (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.pipe(res);
    },
  );
  upstream.on("error", () => {
    if (!res.headersSent) {
      res.writeHead(502);
    }
    res.end();
  });
  req.pipe(upstream);
}

// With a local publisher the page started from a phone's home screen must ask this server too.
function localStart(body) {
  const manifest = JSON.parse(body.toString("utf-8"));
  manifest.start_url = "./?publisher=self";
  return Buffer.from(JSON.stringify(manifest, null, 2));
}

async function file(req, res, root, publisher, served, encoded) {
  const url = new URL(req.url, "http://127.0.0.1");
  let rel;
  try {
    rel = decodeURIComponent(url.pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  const name = path.resolve(root, "." + (rel.endsWith("/") ? rel + "index.html" : rel));
  if (name !== root && !name.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  let info;
  try {
    info = await stat(name);
  } catch {
    info = null;
  }
  if (!info || !info.isFile()) {
    res.writeHead(404).end();
    return;
  }
  served.push(url.pathname);
  const ext = path.extname(name);
  const rewrite = ext === ".webmanifest" && publisher;
  const encoding = compressible.has(ext) ? chooseEncoding(req.headers["accept-encoding"]) : "";
  const version = `${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${rewrite ? "-local" : ""}`;
  // One tag per version and encoding: a cache holding the gzip copy never takes the brotli one for it.
  const tag = `"${version}${encoding ? "-" + encoding : ""}"`;
  const headers = {
    "Content-Type": types[ext] || "application/octet-stream",
    // Always asked again, answered 304 while unchanged; the page's offline worker keeps its own copies.
    "Cache-Control": "no-cache",
    ETag: tag,
    "Last-Modified": info.mtime.toUTCString(),
    ...(compressible.has(ext) ? { Vary: "Accept-Encoding" } : {}),
  };
  const since = Date.parse(req.headers["if-modified-since"] || "");
  const match = req.headers["if-none-match"];
  if (match !== undefined ? match.split(/\s*,\s*/).includes(tag)
                          : !Number.isNaN(since) && Math.floor(info.mtimeMs / 1000) <= Math.floor(since / 1000)) {
    res.writeHead(304, headers).end();
    return;
  }
  let body;
  try {
    const key = name + "\0" + version + "\0" + encoding;
    body = encoded.get(key);
    if (body === undefined) {
      body = await readFile(name);
      if (rewrite) {
        body = localStart(body);
      }
      if (encoding) {
        body = await encoders[encoding](body, encoderOptions[encoding]);
      }
      // Only the newest version of a file is kept.
      for (const k of encoded.keys()) {
        if (k.startsWith(name + "\0") && k.split("\0")[1] !== version) {
          encoded.delete(k);
        }
      }
      encoded.set(key, body);
    }
  } catch {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { ...headers, ...(encoding ? { "Content-Encoding": encoding } : {}),
                       "Content-Length": body.length });
  res.end(req.method === "HEAD" ? undefined : body);
}

// This machine's IPv4 addresses on its networks, private ranges first: what a phone on the same network
// opens.
export function lanAddresses() {
  const found = [];
  for (const list of Object.values(networkInterfaces())) {
    for (const a of list || []) {
      if (a.family === "IPv4" && !a.internal) {
        found.push(a.address);
      }
    }
  }
  const privateRange = (ip) => /^(10\.|192\.168\.|172\.(1[6-9]|2\d|3[01])\.)/.test(ip);
  return found.sort((a, b) => Number(privateRange(b)) - Number(privateRange(a)));
}

// Resolves to { url, port, served, sent, close } once listening; port 0 picks a free one. `host` is the
// address to listen on: 127.0.0.1 unless asked otherwise ("0.0.0.0" for every interface); `url` is always
// this machine's own. `served` lists the path of every file request that reached the server, in order;
// `sent()` is the bytes written to the network so far (headers and bodies, the publisher's answers too).
export async function serve(site, publisher = "", port = 0, host = "127.0.0.1") {
  const root = path.resolve(site);
  const served = [];
  const encoded = new Map();
  const sockets = new Set();
  let closedBytes = 0;
  const server = createServer((req, res) => {
    if (publisher && publisherPaths.test(new URL(req.url, "http://127.0.0.1").pathname)) {
      proxy(req, res, publisher);
    } else {
      file(req, res, root, publisher, served, encoded);
    }
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, resolve);
  });
  const bound = server.address().port;
  return {
    url: `http://127.0.0.1:${bound}/`,
    port: bound,
    served,
    sent: () => closedBytes + [...sockets].reduce((n, s) => n + s.bytesWritten, 0),
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// The address as a QR code drawn in the terminal, by Debian's qrencode; false when it is not installed.
function printQr(text) {
  const r = spawnSync("qrencode", ["-t", "ANSIUTF8", "-m", "2", text], { stdio: ["ignore", "inherit", "ignore"] });
  return r.status === 0;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const lan = args.includes("--lan");
  const here = path.dirname(fileURLToPath(import.meta.url));
  const site = option("--site", path.join(here, "..", "build", "web", "site"));
  const { url, port } = await serve(site, option("--publisher", ""), Number(option("--port", "8080")),
                                    lan ? "0.0.0.0" : "127.0.0.1");
  console.log(`open ${url}?publisher=self`);
  if (lan) {
    const addresses = lanAddresses();
    if (addresses.length === 0) {
      console.log("no network address found: is this machine on a network?");
    }
    for (const a of addresses) {
      console.log(`on the network: http://${a}:${port}/?publisher=self`);
    }
    if (addresses.length > 0) {
      console.log("scan with the phone (same network):");
      if (!printQr(`http://${addresses[0]}:${port}/?publisher=self`)) {
        console.log("(no QR code: qrencode is not installed, apt-get install qrencode)");
      }
      console.log("Add it to the home screen from the browser's menu to play it full-screen. The offline copy");
      console.log("(service worker) needs a secure origin, which a network address over http is not: over USB,");
      console.log(`run \`adb reverse tcp:${port} tcp:${port}\` and open http://localhost:${port}/?publisher=self instead.`);
    }
  }
}
