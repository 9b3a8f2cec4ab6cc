import { z } from 'zod'
import { apiData, apiJson, apiPath, apiRequest } from '../../http'
import { addLogSecret } from '../../logger'
import { LoginResponse, SignUpResponse, type User } from '../../records'
import { clearTokens, saveTokens, saveUser } from '../tokens'
import type { SignUpForm } from '../formRecords'

function tokenFields(tokens: {
  accessToken: string
  accessTokenExpiresAt: string
  refreshToken: string
  refreshTokenExpiresAt: string
}) {
  return {
    accessToken: tokens.accessToken,
    accessTokenExpiresAt: tokens.accessTokenExpiresAt,
    refreshToken: tokens.refreshToken,
    refreshTokenExpiresAt: tokens.refreshTokenExpiresAt,
  }
}

async function keepSignIn(answer: LoginResponse, remember: boolean): Promise<LoginResponse> {
  await saveTokens(tokenFields(answer), remember)
  await saveUser(answer.self, remember)
  return answer
}

export async function login(email: string, password: string, remember: boolean): Promise<LoginResponse> {
  const answer = await apiData('/auth/login', LoginResponse, {
    method: 'POST',
    body: { email, password },
    authenticated: false,
  })
  return keepSignIn(answer, remember)
}

export async function signUp(values: SignUpForm): Promise<SignUpResponse> {
  const { confirmPassword: _confirm, country, ...rest } = values
  const answer = await apiData('/users', SignUpResponse, {
    method: 'POST',
    body: { ...rest, location: country },
    authenticated: false,
  })
  await saveTokens(tokenFields(answer.auth), true)
  const { auth: _auth, ...user } = answer
  await saveUser(user as User, true)
  return answer
}

/** Revokes both tokens on the server; whatever the server says, the local tokens go. */
export async function revokeAuthTokens(userId: string, accessToken: string, refreshToken: string): Promise<void> {
  const headers = { Authorization: `Bearer ${accessToken}` }
  const revoke = (token: string) =>
    apiRequest(apiPath`/users/${userId}/revoke-auth-tokens/${token}`, { method: 'PUT', headers, authenticated: false })
  await Promise.allSettled([revoke(refreshToken), revoke(accessToken)])
  await clearTokens()
}

export async function requestMagicLink(email: string): Promise<void> {
  await apiJson('/auth/generate-magic-link', { method: 'POST', body: { email }, authenticated: false })
}

export async function loginWithMagicLink(key: string): Promise<LoginResponse> {
  addLogSecret(key)
  const answer = await apiData('/auth/login-with-magic-link', LoginResponse, {
    method: 'POST',
    body: { magic_link_key: key },
    authenticated: false,
  })
  return keepSignIn(answer, true)
}

export async function sendForgotPasswordEmail(email: string): Promise<void> {
  await apiJson('/auth/send-forgot-password-email', { method: 'POST', body: { email }, authenticated: false })
}

export async function changePassword(currentPassword: string, newPassword: string): Promise<void> {
  await apiJson('/self/password', { method: 'PUT', body: { currentPassword, newPassword } })
}

export async function updateLocation(location: string): Promise<void> {
  await apiJson('/self', { method: 'PUT', body: { location } })
}

const LiveCaptioningToken = z.object({ token: z.string() })

export async function getLiveCaptioningToken(): Promise<string> {
  const data = await apiData('/self/tokens/live-captioning', LiveCaptioningToken)
  addLogSecret(data.token)
  return data.token
}

export interface AgentVoice {
  voiceId: string
  name: string
  description: string
  accents: unknown
}

export interface AgentVoices {
  voices: AgentVoice[]
  defaultVoiceId: string
}

export interface SessionAgent {
  token: string
  agent: { elevenLabsAgentId: string }
}

// Passed on as the server sent them: only the envelope is checked.
const Unchecked = z.unknown()

export async function getAgentVoices(language = 'eng'): Promise<AgentVoices> {
  return (await apiData(apiPath`/self/agents/voices/${language}`, Unchecked)) as AgentVoices
}

export async function getSessionAgent(sessionId: string): Promise<SessionAgent> {
  const agent = (await apiData(apiPath`/self/agents/${sessionId}`, Unchecked)) as SessionAgent
  if (typeof agent?.token === 'string') addLogSecret(agent.token)
  return agent
}
