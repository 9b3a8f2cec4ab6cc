import {
  buildSettingNames,
  checkRequiredBuildSettings,
  readBuildSetting,
  requireBuildSetting,
  type BuildEnvironment,
} from './buildSettings'
import { readServerAddresses, type ServerAddresses } from './serverAddresses'

export interface BuildConfig {
  readonly apiBaseUrl: string
  readonly collabServerUrl: string | null
  /** A fixed token for every collaboration connection; null means per-user document tokens. */
  readonly collabDefaultToken: string | null
  readonly webBaseUrl: string | null
  readonly sttBaseUrl: string
}

function optionalSetting(name: string, env: BuildEnvironment | undefined): string | null {
  // An empty optional setting (as .env.example ships it) means "not set".
  const value = readBuildSetting(name, env)
  return value === undefined || value === '' ? null : value
}

// The local server answers live captions on the API's own address, so without a
// setting of its own the speech-to-text service is the API server over WebSocket.
function webSocketBase(httpUrl: string): string {
  return httpUrl.replace(/^http(s?):\/\//i, 'ws$1://')
}

/** The built settings, with the server addresses given at run time in their place. */
export function createBuildConfig(env?: BuildEnvironment, servers: ServerAddresses = {}): BuildConfig {
  const apiBaseUrl = servers.apiBaseUrl ?? requireBuildSetting(buildSettingNames.apiBaseUrl, env)
  return Object.freeze({
    apiBaseUrl,
    collabServerUrl: servers.collabServerUrl ?? optionalSetting(buildSettingNames.collabServerUrl, env),
    collabDefaultToken: optionalSetting(buildSettingNames.collabDefaultToken, env),
    webBaseUrl: optionalSetting(buildSettingNames.webBaseUrl, env),
    sttBaseUrl: optionalSetting(buildSettingNames.sttBaseUrl, env) ?? webSocketBase(apiBaseUrl),
  })
}

// Built when the front end loads: the check logs every missing setting first, then a
// missing API base URL stops start-up before anything renders.
checkRequiredBuildSettings()
export const buildConfig: BuildConfig = createBuildConfig(
  undefined,
  readServerAddresses(typeof window === 'undefined' ? undefined : window),
)
