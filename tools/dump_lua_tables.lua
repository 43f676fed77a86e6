-- Loads the game's configuration scripts in the game's order into one state and prints
-- every global table they define as JSON (numeric keys are written as "[n]").
-- Usage: lua5.1 tools/dump_lua_tables.lua RESOURCE_DIR script1 script2 ...
local root = arg[1]
local before = {}
for k in pairs(_G) do before[k] = true end

local failed = {}
local defined = {}    -- file -> names it defined (new globals)
local redefined = {}  -- names a later file assigned again
local seen = {}
for k, v in pairs(_G) do seen[k] = v end
for i = 2, #arg do
  local path = root .. "/" .. arg[i]
  local chunk, err = loadfile(path)
  if not chunk then
    failed[#failed + 1] = arg[i] .. ": " .. tostring(err)
  else
    local ok, runErr = pcall(chunk)
    if not ok then failed[#failed + 1] = arg[i] .. ": " .. tostring(runErr) end
  end
  local mine = {}
  for k, v in pairs(_G) do
    if seen[k] == nil then mine[#mine + 1] = k
    elseif seen[k] ~= v then redefined[#redefined + 1] = arg[i] .. ": " .. tostring(k) end
    seen[k] = v
  end
  table.sort(mine, function(a, b) return tostring(a) < tostring(b) end)
  defined[arg[i]] = mine
end

local out = {}
local function put(s) out[#out + 1] = s end

local function str(s)
  s = s:gsub('[%c"\\]', function(c)
    if c == '"' then return '\\"' elseif c == "\\" then return "\\\\" end
    return string.format("\\u%04x", c:byte())
  end)
  put('"' .. s .. '"')
end

local function val(v, depth)
  local t = type(v)
  if t == "string" then str(v)
  elseif t == "number" then
    if v ~= v or v == math.huge or v == -math.huge then put('"<bad number>"')
    else put(string.format("%.17g", v)) end
  elseif t == "table" then
    if depth > 12 then put('"<too deep>"') return end
    put("{")
    local first = true
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = k end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    for _, k in ipairs(keys) do
      if not first then put(",") end
      first = false
      if type(k) == "number" then str("[" .. string.format("%.17g", k) .. "]")
      else str(tostring(k)) end
      put(":")
      val(v[k], depth + 1)
    end
    put("}")
  else
    put('"<' .. t .. '>"')
  end
end

put('{"failed":[')
for i, f in ipairs(failed) do if i > 1 then put(",") end str(f) end
put('],"redefined":[')
for i, f in ipairs(redefined) do if i > 1 then put(",") end str(f) end
put('],"defined":{')
local files = {}
for f in pairs(defined) do files[#files + 1] = f end
table.sort(files)
for i, f in ipairs(files) do
  if i > 1 then put(",") end
  str(f) put(":[")
  for j, n in ipairs(defined[f]) do if j > 1 then put(",") end str(tostring(n)) end
  put("]")
end
put('},"globals":{')
local names = {}
for k, v in pairs(_G) do
  if not before[k] and type(k) == "string" then names[#names + 1] = k end
end
table.sort(names)
for i, k in ipairs(names) do
  if i > 1 then put(",") end
  str(k) put(":") val(_G[k], 0)
end
put("}}")
io.write(table.concat(out))
