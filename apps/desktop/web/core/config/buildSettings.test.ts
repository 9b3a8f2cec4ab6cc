import { afterEach, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../logger'
import { createBuildConfig } from './buildConfig'
import { checkRequiredBuildSettings, readBuildSetting, requireBuildSetting } from './buildSettings'
import { readServerAddresses } from './serverAddresses'

const complete = {
  VITE_API_BASE_URL: 'https://api.example.test/v1',
  VITE_COLLAB_SERVER_URL: 'wss://collab.example.test',
  VITE_WEB_BASE_URL: 'https://app.example.test',
  VITE_STT_BASE_URL: 'wss://stt.example.test',
}

afterEach(() => {
  setLogThreshold('silent')
  vi.restoreAllMocks()
})

describe('build settings', () => {
  it('reads a setting, or nothing when absent', () => {
    expect(readBuildSetting('VITE_API_BASE_URL', complete)).toBe('https://api.example.test/v1')
    expect(readBuildSetting('VITE_NOT_THERE', complete)).toBeUndefined()
  })

  it.each([{}, { VITE_API_BASE_URL: '' }])('fails on a required setting that is absent or empty (%j)', (env) => {
    expect(() => requireBuildSetting('VITE_API_BASE_URL', env)).toThrow(
      'Missing required environment variable: VITE_API_BASE_URL',
    )
  })

  it('logs the list of missing settings as one error line', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    setLogThreshold('error')
    checkRequiredBuildSettings({ VITE_API_BASE_URL: '' })
    expect(error).toHaveBeenCalledTimes(1)
    const [format, , message] = error.mock.calls[0] ?? []
    expect(format).toContain('[ERROR] [Config]')
    expect(message).toBe(
      'Missing required environment variables:\n  - VITE_API_BASE_URL\n\nCopy .env.example to .env.development and fill in the values.',
    )
  })

  it('logs nothing when every required setting is there', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    setLogThreshold('debug')
    checkRequiredBuildSettings(complete)
    expect(error).not.toHaveBeenCalled()
  })
})

describe('createBuildConfig', () => {
  it.each([
    [
      complete,
      {
        apiBaseUrl: complete.VITE_API_BASE_URL,
        collabServerUrl: complete.VITE_COLLAB_SERVER_URL,
        collabDefaultToken: null,
        webBaseUrl: complete.VITE_WEB_BASE_URL,
        sttBaseUrl: complete.VITE_STT_BASE_URL,
      },
    ],
    [
      { VITE_API_BASE_URL: 'https://a' },
      {
        apiBaseUrl: 'https://a',
        collabServerUrl: null,
        collabDefaultToken: null,
        webBaseUrl: null,
        sttBaseUrl: 'wss://a',
      },
    ],
    [
      {
        VITE_API_BASE_URL: 'https://a',
        VITE_COLLAB_SERVER_URL: '',
        VITE_COLLAB_DEFAULT_TOKEN: '',
        VITE_WEB_BASE_URL: '',
      },
      {
        apiBaseUrl: 'https://a',
        collabServerUrl: null,
        collabDefaultToken: null,
        webBaseUrl: null,
        sttBaseUrl: 'wss://a',
      },
    ],
    [
      { VITE_API_BASE_URL: 'https://a', VITE_COLLAB_DEFAULT_TOKEN: 'fixed' },
      {
        apiBaseUrl: 'https://a',
        collabServerUrl: null,
        collabDefaultToken: 'fixed',
        webBaseUrl: null,
        sttBaseUrl: 'wss://a',
      },
    ],
    [
      { VITE_API_BASE_URL: 'http://127.0.0.1:9000', VITE_STT_BASE_URL: '' },
      {
        apiBaseUrl: 'http://127.0.0.1:9000',
        collabServerUrl: null,
        collabDefaultToken: null,
        webBaseUrl: null,
        sttBaseUrl: 'ws://127.0.0.1:9000',
      },
    ],
  ])('builds %j', (env, expected) => {
    const config = createBuildConfig(env)
    expect(config).toEqual(expected)
    expect(Object.isFrozen(config)).toBe(true)
  })

  it('stops on a missing API base URL', () => {
    expect(() => createBuildConfig({ VITE_WEB_BASE_URL: 'https://app' })).toThrow(
      'Missing required environment variable: VITE_API_BASE_URL',
    )
  })
})

describe('server addresses given at run time', () => {
  it.each([
    [{ apiBaseUrl: 'http://127.0.0.1:9000' }, { apiBaseUrl: 'http://127.0.0.1:9000' }],
    [
      { apiBaseUrl: 'https://api.example.test/v1/', collabServerUrl: 'wss://collab.example.test' },
      { apiBaseUrl: 'https://api.example.test/v1', collabServerUrl: 'wss://collab.example.test' },
    ],
    [{ apiBaseUrl: 'ws://127.0.0.1:9000' }, {}],
    [{ collabServerUrl: 'http://127.0.0.1:9001' }, {}],
    [{ apiBaseUrl: 'http://user@evil.example' }, {}],
    [{ apiBaseUrl: 'http://127.0.0.1:9000', extra: true }, {}],
    ['http://127.0.0.1:9000', {}],
  ])('reads %j as %j', (given, expected) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    expect(readServerAddresses({ __TALVANE_SERVERS__: given })).toEqual(expected)
  })

  it('reads nothing when nobody gave addresses', () => {
    expect(readServerAddresses({})).toEqual({})
    expect(readServerAddresses(undefined)).toEqual({})
  })

  it('puts them in place of the built ones, live captions following the API server', () => {
    const config = createBuildConfig(complete, {
      apiBaseUrl: 'http://127.0.0.1:9000',
      collabServerUrl: 'ws://127.0.0.1:9001',
    })
    expect(config).toMatchObject({
      apiBaseUrl: 'http://127.0.0.1:9000',
      collabServerUrl: 'ws://127.0.0.1:9001',
      sttBaseUrl: complete.VITE_STT_BASE_URL,
    })
    expect(createBuildConfig({ VITE_API_BASE_URL: 'https://a' }, { apiBaseUrl: 'http://127.0.0.1:9000' })).toEqual({
      apiBaseUrl: 'http://127.0.0.1:9000',
      collabServerUrl: null,
      collabDefaultToken: null,
      webBaseUrl: null,
      sttBaseUrl: 'ws://127.0.0.1:9000',
    })
    expect(createBuildConfig({}, { apiBaseUrl: 'http://127.0.0.1:9000' }).apiBaseUrl).toBe('http://127.0.0.1:9000')
  })
})

describe('the shipped .env', () => {
  it('points a plain build at the local server', async () => {
    const { buildConfig } = await import('./buildConfig')
    expect(buildConfig).toEqual({
      apiBaseUrl: 'http://127.0.0.1:8787',
      collabServerUrl: 'ws://127.0.0.1:8788',
      collabDefaultToken: null,
      webBaseUrl: 'http://127.0.0.1:5173',
      sttBaseUrl: 'ws://127.0.0.1:8787',
    })
  })
})
