import { z } from 'zod'
import { invoke } from '../commands'

const secretAnswer = z.string().nullable()
const keptAnswer = z.boolean()

export async function getSecret(name: string): Promise<string | null> {
  return secretAnswer.parse(await invoke('plugin:secrets|get', { name }))
}

export async function setSecret(name: string, value: string, lasting: boolean): Promise<boolean> {
  return keptAnswer.parse(await invoke('plugin:secrets|set', { name, value, lasting }))
}

export async function replaceSecret(name: string, value: string): Promise<boolean> {
  return keptAnswer.parse(await invoke('plugin:secrets|replace', { name, value }))
}

export async function deleteSecret(name: string): Promise<void> {
  await invoke('plugin:secrets|delete', { name })
}
