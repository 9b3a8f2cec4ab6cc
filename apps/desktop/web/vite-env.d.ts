/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** Base URL of the server API, without a trailing slash. */
  readonly VITE_API_BASE_URL?: string
  /** WebSocket URL of the collaboration server; empty turns collaboration off. */
  readonly VITE_COLLAB_SERVER_URL?: string
  /** A fixed collaboration token; empty (as shipped) uses per-user document tokens. */
  readonly VITE_COLLAB_DEFAULT_TOKEN?: string
  /** Base URL of the web application for guest join links; empty uses the page's origin. */
  readonly VITE_WEB_BASE_URL?: string
  /** WebSocket base URL of the speech-to-text service; empty uses the API server's address. */
  readonly VITE_STT_BASE_URL?: string
}

interface ImportMeta {
  readonly env: ImportMetaEnv
}
