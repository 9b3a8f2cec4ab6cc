import { z } from 'zod'
import { invoke } from '../commands'

const secretAnswer = z.string().nullable()

export async function getSecret(name: string): Promise<string | null> {
  return secretAnswer.parse(await invoke('plugin:secrets|get', { name }))
}

export async function setSecret(name: string, value: string): Promise<void> {
  await invoke('plugin:secrets|set', { name, value })
}

export async function deleteSecret(name: string): Promise<void> {
  await invoke('plugin:secrets|delete', { name })
}
